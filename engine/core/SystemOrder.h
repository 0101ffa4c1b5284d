#pragma once
// Where each frame system runs within a frame step, lowest first. Systems sharing a slot run in no
// set order among themselves. Every system takes its place from this one table.
namespace sky {

enum class SystemOrder : int {
  GameInput = -2000,   // the game's input drivers (autoplay) feed touches before anyone reads them
  AppInput = -1100,    // the app's scripted input, before the input system takes its events
  Input = -1000,       // applies the events fed since the last frame
  EventSystem = -900,  // pointer notifications from this frame's input
  Default = 0,         // order-free systems: platform services, overlay, vehicle registry
  Routines = 50,       // after frame ticks, before frame-clock tweens
  Tweens = 60,         // physics-clock tweens before the world steps
  Physics = 100,       // world step and triggers
  Pools = 200,         // objects handed back this frame return to their pools
  Particles = 300,     // particles follow the objects that moved this frame
  Game = 400,          // the game's own systems
  App = 500,           // the app's own systems
  Audio = 900,         // after everything that may start or move a sound this frame
  Render = 1000,       // after every other system's frame work
};

}  // namespace sky
