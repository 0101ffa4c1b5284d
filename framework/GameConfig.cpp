/*
 * Maps the configuration classes to the names used in the JSON file, working up from single sound
 * clips to the whole GameConfig. Most groups come as a pair: a Base class that lists the values
 * and a derived class that takes them over through inherit. A value added to a Base therefore
 * needs one new entry, and the derived declaration stays as it is. GameConfig then nests the
 * groups under their member names.
 */
#include "framework/GameConfig.h"

#include "engine/assets/Fields.h"

// One declaration per record serves loading, saving and validation of GameConfig.json.
SKY_FIELDS(SFXData, field("Clip", &SFXData::Clip), field("Volume", &SFXData::Volume),
           field("Pitch", &SFXData::Pitch));
// Clip, Volume and Pitch are listed again here instead of inherited, so a field added to SFXData
// does not reach this record by itself.
SKY_FIELDS(SFXCheerData, field("Clip", &SFXCheerData::Clip), field("Volume", &SFXCheerData::Volume),
           field("Pitch", &SFXCheerData::Pitch), field("Text", &SFXCheerData::Text));
SKY_FIELDS(SFXDataCategory, field("Clips", &SFXDataCategory::Clips));
SKY_FIELDS(SFXDataCategoryCheer, field("Clips", &SFXDataCategoryCheer::Clips));
SKY_FIELDS(SoundParametersEditor, field("EnterDrag", &SoundParametersEditor::EnterDrag),
           field("ExitDrag", &SoundParametersEditor::ExitDrag),
           field("Merge", &SoundParametersEditor::Merge),
           field("MergeCheers", &SoundParametersEditor::MergeCheers),
           field("Bomb", &SoundParametersEditor::Bomb),
           field("LevelComplete", &SoundParametersEditor::LevelComplete),
           field("UsePowerUps", &SoundParametersEditor::UsePowerUps));

// These are the raw switches, saved as authored. Code should read them through the getters, which
// also test the build and m_DebugMode: a file with m_GodMode true but m_DebugMode false still
// gives GetGodMode() false. The SetRefs design step has an empty body, so it changes nothing.
SKY_FIELDS(DebugVariablesEditorBase, field("m_DebugMode", &DebugVariablesEditorBase::m_DebugMode),
           field("m_GodMode", &DebugVariablesEditorBase::m_GodMode),
           field("m_EmulateLowFPS", &DebugVariablesEditorBase::m_EmulateLowFPS),
           field("LowFPSValues", &DebugVariablesEditorBase::LowFPSValues),
           field("IphoneXDiagramTemplate", &DebugVariablesEditorBase::IphoneXDiagramTemplate),
           field("m_ShowFPSCounter", &DebugVariablesEditorBase::m_ShowFPSCounter),
           field("FPSCounterTemplate", &DebugVariablesEditorBase::FPSCounterTemplate),
           field("m_ShowGameLoopButtons", &DebugVariablesEditorBase::m_ShowGameLoopButtons),
           field("GameLoopButtonsTemplate", &DebugVariablesEditorBase::GameLoopButtonsTemplate),
           designStep(&DebugVariablesEditorBase::SetRefs));
// Adds no values of its own; a debug switch meant only for the derived class would be listed here
// after inherit.
SKY_FIELDS(DebugVariablesEditor, inherit<DebugVariablesEditorBase>());

SKY_FIELDS(InputVariablesEditorBase,
           field("DragSensitivity", &InputVariablesEditorBase::DragSensitivity));
SKY_FIELDS(InputVariablesEditor, inherit<InputVariablesEditorBase>());
SKY_FIELDS(MenuVariablesEditorBase,
           field("UseScreenSettings", &MenuVariablesEditorBase::UseScreenSettings),
           field("TimeToShowNoThanks", &MenuVariablesEditorBase::TimeToShowNoThanks),
           field("TimeToAllowRevive", &MenuVariablesEditorBase::TimeToAllowRevive));
SKY_FIELDS(MenuVariablesEditor, inherit<MenuVariablesEditorBase>());
// A group without values is still declared, since GameConfig lists it as a field like the others.
SKY_FIELDS(GamePlayVariablesEditorBase);
SKY_FIELDS(GamePlayVariablesEditor, inherit<GamePlayVariablesEditorBase>());
SKY_FIELDS(LevelsVariablesEditorBase);
SKY_FIELDS(LevelsVariablesEditor, inherit<LevelsVariablesEditorBase>());
SKY_FIELDS(HUDVariablesEditorBase);
SKY_FIELDS(HUDVariablesEditor, inherit<HUDVariablesEditorBase>());
SKY_FIELDS(PlayerVariablesEditorBase);
SKY_FIELDS(PlayerVariablesEditor, inherit<PlayerVariablesEditorBase>());
SKY_FIELDS(CameraVariablesEditorBase);
SKY_FIELDS(CameraVariablesEditor, inherit<CameraVariablesEditorBase>());

using ResolutionData = ResolutionsData::ResolutionData;
// The alias above lets this nested record be declared under an unqualified name.
SKY_FIELDS(ResolutionData, field("Name", &ResolutionData::Name),
           field("Width", &ResolutionData::Width), field("Height", &ResolutionData::Height),
           field("DPI", &ResolutionData::DPI));
SKY_FIELDS(ResolutionsData, field("m_ResolutionDatas", &ResolutionsData::m_ResolutionDatas),
           field("IsDebugEnabled", &ResolutionsData::IsDebugEnabled));

// Member and type share the name ResolutionsData; the pointer here means the member.
SKY_FIELDS(GameConfigBase, field("ResolutionsData", &GameConfigBase::ResolutionsData));
// Keys follow the member names, not the class names: the revive delay is TimeToAllowRevive inside
// Menus, though its class is MenuVariablesEditor. ResolutionsData arrives through inherit, so it
// is not repeated. A new group needs both a member in the class and an entry here.
SKY_FIELDS(GameConfig, inherit<GameConfigBase>(), field("Debug", &GameConfig::Debug),
           field("Input", &GameConfig::Input), field("GamePlay", &GameConfig::GamePlay),
           field("Levels", &GameConfig::Levels), field("HUD", &GameConfig::HUD),
           field("Menus", &GameConfig::Menus), field("Player", &GameConfig::Player),
           field("Camera", &GameConfig::Camera),
           field("SoundParameters", &GameConfig::SoundParameters));
