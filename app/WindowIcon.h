#pragma once
// The game's icon on its window: a desktop shows it; a page has no window icon to set.
struct SDL_Window;

namespace skyramp {

void SetWindowIcon(SDL_Window* window);

}  // namespace skyramp
