/*
 * Turns each call on a handle into a call on the TweenSystem that made the tween. System finds
 * that system through the current engine and checks its serial; TweenSystem then checks slot and
 * generation, so a stale handle has to pass both before it could reach a tween. When no system is
 * found, setters change nothing and still return the handle for chaining, and queries give false,
 * 0 or no id. The tables at the top convert enums to and from stored names.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace sky {

namespace {
// Both directions read this table, so a name written by NameOf parses back to the same value.
constexpr std::pair<std::string_view, TweenClock> kClocks[] = {{"Frame", TweenClock::Frame},
                                                               {"AfterTick", TweenClock::AfterTick},
                                                               {"Physics", TweenClock::Physics},
                                                               {"Manual", TweenClock::Manual}};
constexpr std::pair<std::string_view, LoopKind> kLoopKinds[] = {
    {"Restart", LoopKind::Restart},
    {"BackAndForth", LoopKind::BackAndForth},
    {"Incremental", LoopKind::Incremental}};

// Falls back to the first name for a value not in the table. data() can serve as a C string
// because the views cover whole string literals.
template <class E, std::size_t N>
const char* NameOf(const std::pair<std::string_view, E> (&names)[N], E value) {
  for (const auto& [text, v] : names)
    if (v == value) return text.data();
  return names[0].first.data();
}

// The match is exact and case-sensitive: "frame" fails. On failure out keeps its value, so a
// caller can preset a default.
template <class E, std::size_t N>
bool Parse(const std::pair<std::string_view, E> (&names)[N], std::string_view name, E& out) {
  for (const auto& [text, v] : names) {
    if (text != name) continue;
    out = v;
    return true;
  }
  return false;
}
}  // namespace

const char* TweenClockName(TweenClock clock) {
  return NameOf(kClocks, clock);
}
const char* LoopKindName(LoopKind kind) {
  return NameOf(kLoopKinds, kind);
}
bool ParseTweenClock(std::string_view name, TweenClock& out) {
  return Parse(kClocks, name, out);
}
bool ParseLoopKind(std::string_view name, LoopKind& out) {
  return Parse(kLoopKinds, name, out);
}

// Looked up on every call rather than stored, so a handle that outlives its engine holds no
// dangling pointer. Serial 0 marks a default handle.
TweenSystem* Tween::System() const {
  if (system_ == 0 || !Engine::HasCurrent()) return nullptr;
  TweenSystem* system = Engine::Current().FindSystem<TweenSystem>();
  return system && system->Serial() == system_ ? system : nullptr;
}

bool Tween::IsActive() const {
  TweenSystem* s = System();
  return s && s->Find(*this);
}

bool Tween::IsPlaying() const {
  TweenSystem* s = System();
  return s && s->IsPlaying(*this);
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenSystem* s = System()) s->SetEase(*this, ease);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenSystem* s = System()) s->SetDelay(*this, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopKind kind) {
  if (TweenSystem* s = System()) s->SetLoops(*this, count, kind);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenSystem* s = System()) s->SetRelative(*this, relative);
  return *this;
}

Tween& Tween::SetId(int id) {
  // The null leaves an object id set earlier in place; a tween can carry both kinds.
  if (TweenSystem* s = System()) s->SetId(*this, id, nullptr);
  return *this;
}

Tween& Tween::SetId(const void* objectId) {
  // A null objectId changes nothing.
  if (TweenSystem* s = System()) s->SetId(*this, std::nullopt, objectId);
  return *this;
}

Tween& Tween::SetTarget(RefTarget& target) {
  if (TweenSystem* s = System()) s->SetTarget(*this, target);
  return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
  if (TweenSystem* s = System()) s->SetClock(*this, clock);
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenSystem* s = System()) s->SetRealTime(*this, realTime);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenSystem* s = System()) s->SetOnComplete(*this, std::move(callback));
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenSystem* s = System()) s->Kill(*this, complete);
}

void Tween::Goto(float time, bool play) {
  if (TweenSystem* s = System()) s->Goto(*this, time, play);
}

void Tween::Pause() {
  if (TweenSystem* s = System()) s->SetPaused(*this, true);
}

void Tween::Play() {
  if (TweenSystem* s = System()) s->SetPaused(*this, false);
}

float Tween::Elapsed() const {
  TweenSystem* s = System();
  return s ? s->Elapsed(*this) : 0.0f;
}

float Tween::Duration() const {
  TweenSystem* s = System();
  return s ? s->Duration(*this) : 0.0f;
}

int Tween::CompletedCycles() const {
  TweenSystem* s = System();
  return s ? s->CompletedCycles(*this) : 0;
}

std::optional<int> Tween::Id() const {
  TweenSystem* s = System();
  return s ? s->Id(*this) : std::nullopt;
}

}  // namespace sky
