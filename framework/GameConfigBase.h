#pragma once
// Framework part of the configuration asset.
#include "framework/ResolutionsData.h"
#include "framework/SingletonAsset.h"

class GameConfig;

class GameConfigBase : public SingletonAsset<GameConfig> {
 public:
  ::ResolutionsData ResolutionsData;
};
