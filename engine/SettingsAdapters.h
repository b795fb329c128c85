#pragma once
// The engine's inputs taken from the settings record, and its results written back into it.
#include "engine/LimitFilter.h"
#include "engine/OutputNaming.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkStamp.h"
#include "settings/CurrentSetting.h"

namespace engine {

NamingSettings NamingSettingsOf(const CurrentSetting& s);
SizeSettings SizeSettingsOf(const CurrentSetting& s);
LimitSettings LimitSettingsOf(const CurrentSetting& s);
ImageWatermarkSettings ImageWatermarkOf(const CurrentSetting& s);
TextWatermarkSettings TextWatermarkOf(const CurrentSetting& s);

// The target size of the image just computed becomes the record's target width and height.
void StoreTargetSize(CurrentSetting& s, const TargetSize& size);

}  // namespace engine
