// The advertising page's script: eight lines over the bamboo, one every
// five ticks, held for twenty seconds, then a quick fade to the title.
#include "menus/commercial_menu.h"

using namespace story;

const StoryCommand commercialScript[] = {
    fadeIn(1),
    backdrop(1),
    line("\x04" "THE CITY NEVER SLEEPS" "\x04"), wait(4),
    line("and now it rides in"), wait(4),
    line("your \x01" "coat pocket" "\x01."), wait(4),
    line(""), wait(4),
    line("Phone and tablet edition:"), wait(4),
    line("same heat, same heists."), wait(4),
    line("Fly it anywhere."), wait(4),
    line("\x02" "Take the ticket." "\x02"), wait(4),
    wait(600),
    clearLines(),
    fadeOut(0.2f),
    wait(45),
    end(),
};
const int kCommercialScriptLength = sizeof commercialScript / sizeof commercialScript[0];
