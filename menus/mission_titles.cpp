/*
 * Holds the mission book's titles and the split into chapters as parallel tables, where position
 * is the only link between them.
 */
#include "menus/book_menu.h"

// In mission order; a list shorter than kMissionCount would compile and leave null pointers at the
// end.
const char* const missionTitles[kMissionCount] = {
    "The Escape",
    "The Bruno Embarrassment",
    "A Day in Court",
    "The Sullivan Show",
    "A Colombian Cruise",
    "The Irish Gold",
    "The Puerto Rican Stampede",
    "The Sicilian Way",
    "A Tragic Accident",
    "Rocking the Boat",
    "The Barbecue",
    "Boxing Night",
    "Dirty Business",
    "Grease Day",
    "Sharks Out",
    "Bad Birthday",
    "Roast Stallion",
    "Manila Bay",
    "The Heist",
    "Last Day of Ruiz",
    "Villa Borghese",
    "Carlos the Tank",
    "Dead in the Water",
    "The Prison Riot",
    "Dogfight",
    "Enter National Guard",
    "Show Night",
    "The Police Network",
    "Snow White",
    "Flying Mad Dog",
    "Operation Falcon",
    "Fall of the Irish Regime",
    "Frail Wings of Icarus",
    "The Final Curtain",
    "The Fall from Power",
    "Dismantling the Cartel",
    "Sweet Dreams",
    "A Walk in the Park",
};

const char* const chapterTitles[kChapterCount] = {
    "Prologue", "Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Chapter 5", "Chapter 6", "Epilogue",
};

// The sizes add up to the 38 titles above: the prologue takes index 0, Chapter 1 takes 1 to 6, and
// the epilogue takes 37.
const u8 chapterSizes[kChapterCount] = {1, 6, 6, 6, 6, 6, 6, 1};
