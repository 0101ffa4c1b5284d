#include "gameplay/RunReferee.h"

#include <glm/geometric.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/CarController.h"
#include "framework/GameManager.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ScoreObj.h"

namespace {
// After the cars have subscribed to the level start (their first tick), so a run started at
// once finds them listening.
constexpr int kRefereeOrder = 50;
}  // namespace

SKY_REGISTER_COMPONENT_ORDERED(RunReferee, kRefereeOrder);
SKY_FIELDS(RunReferee, field("m_SettleSpeed", &RunReferee::m_SettleSpeed),
           field("m_SettleTime", &RunReferee::m_SettleTime),
           field("m_TimeLimit", &RunReferee::m_TimeLimit),
           field("m_RunOffMargin", &RunReferee::m_RunOffMargin),
           field("m_WorldFloor", &RunReferee::m_WorldFloor),
           field("m_SceneName", &RunReferee::m_SceneName),
           field("m_StartButton", &RunReferee::m_StartButton),
           method("StartLevelAfterReset", &RunReferee::StartLevelAfterReset));

void RunReferee::OnCreate() {
  s_Instance = this;
  // A record left by another engine (an earlier test, say) is not ours to follow.
  if (s_Carry.engine != &Object().Owner()) s_Carry = {};
  // The game-flow manager (created before us) resumed at the highest level reached; a load
  // within the program keeps the level that was in play, once: a load nobody here asked for
  // (the reload button, say) keeps whatever level is current then.
  if (s_Carry.level) StorageManager::Instance()->SetCurrentLevel(*s_Carry.level);
  s_Carry.level.reset();
}

void RunReferee::OnEnable() {
  GameManagerBase::OnLevelStarted.Add(this, &RunReferee::OnLevelStarted);
  GameManagerBase::OnGameReset.Add(this, &RunReferee::OnGameReset);
  GameManagerBase::OnLevelContinue.Add(this, &RunReferee::OnLevelContinue);
}

void RunReferee::OnDisable() {
  GameManagerBase::OnLevelStarted.Remove(this, &RunReferee::OnLevelStarted);
  GameManagerBase::OnGameReset.Remove(this, &RunReferee::OnGameReset);
  GameManagerBase::OnLevelContinue.Remove(this, &RunReferee::OnLevelContinue);
}

void RunReferee::OnDestroy() {
  if (s_Instance.Get() == this) s_Instance = nullptr;
}

// The program ends: nothing carries over.
void RunReferee::OnQuit() {
  s_Carry = {};
}

void RunReferee::OnFirstTick() {
  if (!s_Carry.startInLevel) return;
  const int continues = s_Carry.continuesUsed;
  s_Carry.startInLevel = false;
  s_Carry.continuesUsed = 0;
  StartRunInLevel();
  // The level start clears the continues; a revived level keeps the one it used.
  GameManager::Instance()->CurrContinueAmount = continues;
}

// As "Tap To Start" does, without the welcome screen being seen (it opened this same frame,
// before anything was drawn): the level starts, the car's controls and the game overlay show.
void RunReferee::StartRunInLevel() {
  MenuManagerBase* menus = MenuManagerBase::Instance();
  sky::Button* start = m_StartButton.Get();
  if (start && start->IsActiveAndEnabled()) {
    start->Click();
  } else {
    GameManager::Instance()->StartGame();
    if (PlayerController* car = PlayerController::Instance()) car->StartButtonClick();
  }
  menus->CloseMenuScreen("Screen_Welcome");
  if (!menus->IsScreenOpened("Screen_Game")) menus->OpenMenuScreen("Screen_Game");
}

void RunReferee::OnLevelStarted() {
  m_Running = true;
  m_Verdict = Verdict::None;
  m_VerdictTime = -1;
  m_RestSince = -1;
  m_ClockStart = -1;
  m_Edge.reset();
}

void RunReferee::OnTick() {
  if (!m_Running || m_LoadRequested) return;
  GameManager* flow = GameManager::Instance();
  if (!flow || flow->GameState != eGameState::Playing) return;
  if (PlayerController* car = PlayerController::Instance()) Judge(*car);
}

void RunReferee::Judge(PlayerController& car) {
  const double now = sky::Time::Now();
  if (car.Object().Position().y < m_WorldFloor) {
    Fail();
    return;
  }
  // The clock starts when the car leaves the top: waiting there costs nothing.
  if (m_ClockStart < 0 &&
      (car.m_GasButtonvalue != 0 || car.State == CarState::Fly || car.State == CarState::Ground))
    m_ClockStart = now;
  if (!m_Edge && car.targetObj) m_Edge = FieldEdge::Around(*car.targetObj, m_RunOffMargin);
  const bool grounded = car.State == CarState::Ground && car.m_Rigidbody;
  if (grounded && m_Edge && m_Edge->RanOff(car.Object().Position(), car.m_Rigidbody->Velocity())) {
    Fail();
    return;
  }
  if (m_ClockStart >= 0 && now - m_ClockStart > m_TimeLimit) {
    // A car still settling on a tile keeps the tile it is on.
    if (grounded)
      JudgeByTileUnderCar();
    else
      Fail();
    return;
  }
  if (grounded && Settled(car)) JudgeByTileUnderCar();
}

void RunReferee::JudgeByTileUnderCar() {
  const int score = ScoreUnderCar();
  if (score > 0)
    Complete(score);
  else
    Fail();
}

// At rest for the settle time (restarted by any movement), or held by the freeze.
bool RunReferee::Settled(const PlayerController& car) {
  const sky::Rigidbody& body = *car.m_Rigidbody;
  if (body.IsKinematic()) return false;  // held by the freeze; it settles once released
  if (car.freezeCount > 0) return true;
  const double now = sky::Time::Now();
  if (glm::length(body.Velocity()) >= m_SettleSpeed) {
    m_RestSince = -1;
    return false;
  }
  if (m_RestSince < 0) m_RestSince = now;
  return now - m_RestSince >= m_SettleTime;
}

int RunReferee::ScoreUnderCar() const {
  PlayerController* car = PlayerController::Instance();
  if (!car || !car->m_CarController) return 0;
  const sky::Vec3 origin = car->m_CarController->CenterOfMassObject().Position();
  sky::RaycastHit hit;
  if (!sky::PhysicsWorld::Current().Raycast(origin, {0, -1, 0}, car->rayDistance, hit)) return 0;
  if (!hit.collider || hit.collider->Tag() != "ScoreObj" || !hit.object) return 0;
  const ScoreObj* tile = hit.object->GetComponent<ScoreObj>();
  return tile ? tile->scoreInt : 0;
}

void RunReferee::Complete(int score) {
  m_Verdict = Verdict::Completed;
  m_VerdictTime = sky::Time::Now();
  m_Running = false;
  StorageManager* storage = StorageManager::Instance();
  storage->SetCurrentScore(score);  // keeps the best in HighScore
  storage->AddCoinsAmount(score);
  GameManager::Instance()->LevelCompleted();
}

void RunReferee::Fail() {
  m_Verdict = Verdict::Failed;
  m_VerdictTime = sky::Time::Now();
  m_Running = false;
  GameManager::Instance()->GameOver(/*i_ForceNoContinue=*/false);
}

void RunReferee::StartLevelAfterReset() {
  // The load a reset asked for happens at the end of the frame; until then it can still change.
  if (m_LoadRequested)
    s_Carry.startInLevel = true;
  else
    m_StartLevelAfterReset = true;
}

void RunReferee::OnGameReset() {
  const bool intoLevel = m_StartLevelAfterReset;
  m_StartLevelAfterReset = false;
  LoadNextRun(intoLevel, 0);
}

// A revive: the same level again, straight away, with the continue it used.
void RunReferee::OnLevelContinue() {
  LoadNextRun(true, GameManager::Instance()->CurrContinueAmount);
}

void RunReferee::LoadNextRun(bool startInLevel, int continuesUsed) {
  m_Running = false;
  m_LoadRequested = true;
  s_Carry.engine = &Object().Owner();
  s_Carry.level = StorageManager::Instance()->GetCurrentLevel();
  s_Carry.startInLevel = startInLevel;
  s_Carry.continuesUsed = continuesUsed;
  Object().Owner().LoadScene(m_SceneName);
}
