// The tween settings that animators and screen elements store, by their readable names.
#include "engine/assets/EnumNames.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace {

// Counts from 0 up to Count, so the enum's values must be contiguous with Count last. A new ease
// then gets its entry without an edit here.
std::vector<std::pair<std::string, sky::Ease>> EaseTable() {
  std::vector<std::pair<std::string, sky::Ease>> table;
  for (int i = 0; i < static_cast<int>(sky::Ease::Count); ++i)
    table.emplace_back(sky::EaseName(static_cast<sky::Ease>(i)), static_cast<sky::Ease>(i));
  return table;
}

// Declare runs as this constant is initialized; the constant exists to trigger that call.
const bool kEaseNames = sky::EnumNames<sky::Ease>::Declare(EaseTable());

}  // namespace

// Stored settings refer to these strings, so renaming one cuts off the data that uses it.
SKY_ENUM_NAMES(sky::LoopKind, {"Restart", sky::LoopKind::Restart},
               {"BackAndForth", sky::LoopKind::BackAndForth},
               {"Incremental", sky::LoopKind::Incremental});
SKY_ENUM_NAMES(sky::TweenClock, {"Frame", sky::TweenClock::Frame},
               {"AfterTick", sky::TweenClock::AfterTick}, {"Physics", sky::TweenClock::Physics},
               {"Manual", sky::TweenClock::Manual});
