#pragma once
// Execution-order numbers of the framework's classes: within each moment lower numbers run
// first; classes without a number count as 0.

// Carried by a class's registration (not inherited by derived classes).
struct ExecutionOrderAttribute {
  explicit constexpr ExecutionOrderAttribute(int executionOrder) : ExecutionOrder(executionOrder) {}
  int ExecutionOrder;
  constexpr operator int() const { return ExecutionOrder; }
};

class eExecutionOrderBase {
 public:
  static constexpr int StorageManager = -300;
  static constexpr int AnalyticsManager = -200;
  static constexpr int AdsManager = -80;
  static constexpr int InputManager = -75;
  static constexpr int GameManager = -70;
  static constexpr int MenuManager = -60;
  static constexpr int MenuScreenRef = -55;
  static constexpr int SoundManager = -50;
  static constexpr int Animator = -10;
  static constexpr int CameraBehaviour = 100;
};

class eExecutionOrder : public eExecutionOrderBase {};
