#pragma once
// The letter pages, the credits, the game-over lines, the menu title, and the
// scripts that move between rooms.
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"

// First letter page: slides in from beyond the room's top right corner.
class obj_intro : public rt::Instance {
public:
    NA_OBJECT_DECL()
    double targetX = 0, targetY = 0;
    std::string text;

    void create() override;
    void step() override;
    void draw() override;
    void visitVars(rt::VarVisitor& v) override;
};

// Second letter page: stays where it was placed.
class obj_intro1 : public rt::Instance {
public:
    NA_OBJECT_DECL()
    std::string text;

    void create() override;
    void draw() override;
    void visitVars(rt::VarVisitor& v) override;
};

class obj_credit : public rt::Instance {
public:
    NA_OBJECT_DECL()
    std::vector<std::string> text;
    double align = 0;

    void create() override;
    void draw() override;
    void visitVars(rt::VarVisitor& v) override;
};

// Sets no alignment: its lines follow what the button's Draw left (centred, top).
class obj_gameover : public rt::Instance {
public:
    NA_OBJECT_DECL()
    void draw() override;
};

// The menu's logo; a sprite and nothing else.
class obj_title : public rt::Instance {
public:
    NA_OBJECT_DECL()
};

void scr_goto_menu();
void scr_goto_credits();
void scr_goto_intro();
void scr_goto_intro1();
void scr_goto_farm();
void scr_endgame();

namespace ui {
extern const char* const kLetter1;
extern const char* const kLetter2;
std::vector<std::string> creditLines();
}  // namespace ui
