#pragma once
// The letter pages, the credits, the game-over lines, the menu title, and the
// scripts that move between rooms.
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// First letter page: slides in from beyond the room's top right corner.
#define OBJ_INTRO_VARS(X)       \
    X(double, targetX, 0)       \
    X(double, targetY, 0)       \
    X(std::string, text, {})
class obj_intro : public rt::Instance {
public:
    NA_OBJECT_DECL()
    NA_VARS(rt::Instance, OBJ_INTRO_VARS)

    void create() override;
    void step() override;
    void draw() override;
};

#define OBJ_INTRO1_VARS(X) X(std::string, text, {})

// Second letter page: stays where it was placed.
class obj_intro1 : public rt::Instance {
public:
    NA_OBJECT_DECL()
    NA_VARS(rt::Instance, OBJ_INTRO1_VARS)

    void create() override;
    void draw() override;
};

#define OBJ_CREDIT_VARS(X)                  \
    X(std::vector<std::string>, text, {})   \
    X(double, align, 0)
class obj_credit : public rt::Instance {
public:
    NA_OBJECT_DECL()
    NA_VARS(rt::Instance, OBJ_CREDIT_VARS)

    void create() override;
    void draw() override;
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
