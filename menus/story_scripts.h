#pragma once
// The game's scripted scenes as constant command arrays, each ending with an
// End command: the 38 stories before the missions (the opening story, then
// one briefing per mission), the end scene, the credits and the guide.
#include "menus/story_command.h"

constexpr int kStoryScriptCount = 38;

// Indexed by mission index; entry 0 is the opening story.
extern const StoryCommand* const storyScripts[kStoryScriptCount];
extern const StoryCommand openingScript[];
extern const StoryCommand endSceneScript[];
extern const StoryCommand creditsScript[];
extern const StoryCommand guideScript[];

namespace story_scripts {
// The item of a Set* command that changes the slot's shown values at once
// rather than the end of its next tween.
constexpr i8 now(int slot) { return (i8)(-1 - slot); }
}  // namespace story_scripts
