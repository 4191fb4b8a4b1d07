// The credits: who made what this game uses, one entry per line.
#include <string>
#include <vector>

#include "ui/obj_credit.h"

namespace ui {

// Everything audible and visible is our own except the fonts, which keep
// their makers' names and licences (the licence files ship beside them).
std::vector<std::string> creditLines() {
    const std::string dashes = std::string(79, '-') + " ";
    const std::string ownHost =
        "Hosted on nothing but the game itself: each sound is rendered from its text recipe when "
        "the game is built";
    const std::string synth = " is a text score rendered by the studio's own synthesiser.";
    return {
        dashes,
        "Gun, shotgun and double shotgun Sounds by Night Acre, made with the studio's own "
        "synthesiser",
        "Licensed with the game itself: made from scratch, with no one else's samples in them",
        ownHost,
        dashes,
        "Interface, melee swing, page turn, alien gun and all other sounds by Night Acre, made the "
        "same way",
        ownHost + " ",
        dashes,
        "Fonts: DotGothic16 by the DotGothic16 Project Authors (SIL OFL 1.1), Terminus Font by "
        "Dimitar Zhekov (SIL OFL 1.1)  ",
        "Spleen by Frederic Cambus (BSD 2-clause), Creep2 by Romeo Van Snick and Raymond W. Ko "
        "(MIT); pixel art by Night Acre ",
        "Hosted by Debian: fonts-dotgothic16, fonts-terminus-otb, fonts-spleen and fonts-creep2, "
        "each with its licence beside it",
        std::string(82, '='),
        " ",
        "Music from Night Acre's own synthesiser, six tracks written for this farm",
        "- CHIPTUNE -",
        "Sprout Quest by Night Acre" + synth,
        "They Came at Dusk by Night Acre" + synth,
        "Bleep Bloop Invasion by Night Acre vs its synthesiser" + synth + " ",
        " ",
        "- ACUOUSTIC -",
        "Morning Chores by Night Acre" + synth,
        "Barn Dance Waltz by Night Acre" + synth,
        // The group has three places and only two acoustic tracks: this line says what the third
        // is.
        "The Long Dark by Night Acre is an electronic text score rendered by the studio's own "
        "synthesiser. ",
    };
}

}  // namespace ui
