#include "app/WindowIcon.h"

namespace skyramp {

// The page's tab shows the page's own icon; drawing one here would only delay the first frame.
void SetWindowIcon(SDL_Window*) {}

}  // namespace skyramp
