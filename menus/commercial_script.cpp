// The advertising page's script: eight lines over the bamboo, one every
// five ticks, held for twenty seconds, then a quick fade to the title.
#include "menus/commercial_menu.h"

using namespace story;

const StoryCommand commercialScript[] = {
    fadeIn(1),
    backdrop(1),
    line("\x04" "THE CITY NEVER SLEEPS" "\x04"), waitFor(4),
    line("and now it rides in"), waitFor(4),
    line("your \x01" "coat pocket" "\x01."), waitFor(4),
    line(""), waitFor(4),
    line("Phone and tablet edition:"), waitFor(4),
    line("same heat, same heists."), waitFor(4),
    line("Fly it anywhere."), waitFor(4),
    line("\x02" "Take the ticket." "\x02"), waitFor(4),
    waitFor(600),
    clearLines(),
    fadeOut(0.2f),
    waitFor(45),
    end(),
};
const int kCommercialScriptLength = sizeof commercialScript / sizeof commercialScript[0];
