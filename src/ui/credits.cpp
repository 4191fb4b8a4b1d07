// The credits: who made what this game uses, one entry per line.
#include <string>
#include <vector>

#include "ui/scenes.h"

namespace ui {

std::vector<std::string> creditLines() {
    const std::string dashes = std::string(79, '-') + " ";
    const std::string ownHost =
        "Hosted on nothing but the game itself: each sound is rendered from its recipe when the game is built";
    return {
        dashes,
        "Gun, shotgun and double shotgun Sounds by Night Acre, made with the studio's own synthesiser",
        "Licensed with the game itself: no recording of anyone else's is in them",
        ownHost,
        dashes,
        "Interface, melee swing and all the other sounds by Night Acre, from the same synthesiser",
        ownHost + " ",
        dashes,
        "FONTS-TODO",
        "Pixel art by Night Acre, drawn by the studio's own sprite generator",
        "Hosted by FONTS-TODO",
        std::string(82, '='),
        " ",
        "Music from Night Acre's own synthesiser, rendered when the game is built",
        "- CHIPTUNE -",
        "Night One by Night Acre is made with the studio's own synthesiser.",
        "Night Two by Night Acre is made with the studio's own synthesiser.",
        "Night Three by the composer vs the synthesiser is made with the studio's own synthesiser. ",
        " ",
        "- ACUOUSTIC -",
        "Day One by Night Acre is made with the studio's own synthesiser.",
        "Day Two by Night Acre is made with the studio's own synthesiser.",
        "Day Three by the sound designer is made with the studio's own synthesiser. ",
    };
}

}  // namespace ui
