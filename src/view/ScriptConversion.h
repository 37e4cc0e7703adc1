// Simplified and traditional Chinese into each other with OpenCC's phrase tables.
#pragma once

#include "ShownText.h"

#include <memory>
#include <optional>

// Simplified and traditional characters turned into each other, phrases first ("軟體" and "软件"
// alike), with OpenCC's tables from the system.
namespace script_conversion {

enum class Target { Simplified, Traditional };
// Which traditional characters: OpenCC's common ones, or those usual in Taiwan or Hong Kong.
enum class Region { Common, Taiwan, HongKong };

// OpenCC's name for the conversion ("t2s", "s2tw", "hk2s" …).
QString configName(Target target, Region region);

// A conversion loaded from OpenCC's configuration; nullopt, with the reason in `why`, where
// OpenCC or its tables are not installed. The converter it gives is safe to use from any
// thread and holds the tables for as long as a copy of it lives.
std::optional<shown_text::Convert> load(Target target, Region region, QString* why = nullptr);

} // namespace script_conversion
