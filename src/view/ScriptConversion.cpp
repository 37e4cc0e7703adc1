// Each step of an OpenCC conversion done here phrase by phrase, so the map knows what changed.
#include "ScriptConversion.h"

#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/Exception.hpp>

#include <QFileInfo>

#include <string>

namespace script_conversion {
namespace {

// Where Debian puts OpenCC's configurations, asked for when the library finds none itself.
const QString kTables = QStringLiteral("/usr/share/opencc/");

std::size_t utf8Length(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// UTF-16 code units of a piece of UTF-8: one per character, two for one beyond the BMP.
qsizetype utf16Length(const char* text, std::size_t bytes) {
    qsizetype units = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// One step of the chain, as OpenCC's own does it: the longest phrase of the table at each
// place, else the character as it is.
std::string convertStep(const opencc::Dict& dict, const std::string& text, OffsetMap& map) {
    std::string made;
    made.reserve(text.size());
    const std::size_t longest = dict.KeyMaxLength();
    qsizetype same = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char* here = text.data() + at;
        const std::size_t left = text.size() - at;
        const opencc::Optional<const opencc::DictEntry*> found =
            dict.MatchPrefix(here, std::min(longest, left));
        std::size_t used = 0;
        if (found.IsNull()) {
            used = std::min(utf8Length(static_cast<unsigned char>(*here)), left);
            made.append(here, used);
            same += utf16Length(here, used);
        } else {
            used = found.Get()->KeyLength();
            const std::string value = found.Get()->GetDefault();
            made += value;
            const qsizetype from = utf16Length(here, used);
            const qsizetype to = utf16Length(value.data(), value.size());
            if (from == to) {
                same += from;
            } else {
                map.keep(same);
                same = 0;
                map.replace(from, to);
            }
        }
        at += std::max<std::size_t>(used, 1);
    }
    map.keep(same);
    return made;
}

opencc::ConverterPtr loadConverter(const QString& name) {
    opencc::Config config;
    try {
        return config.NewFromFile((name + QStringLiteral(".json")).toStdString());
    } catch (const opencc::Exception&) {
        return config.NewFromFile((kTables + name + QStringLiteral(".json")).toStdString());
    }
}

} // namespace

QString configName(Target target, Region region) {
    static const char* const names[2][3] = {{"t2s", "tw2s", "hk2s"}, {"s2t", "s2tw", "s2hk"}};
    return QString::fromLatin1(names[int(target)][int(region)]);
}

std::optional<shown_text::Convert> load(Target target, Region region, QString* why) {
    opencc::ConverterPtr converter;
    try {
        converter = loadConverter(configName(target, region));
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromStdString(e.what());
        return std::nullopt;
    }
    return [converter](QStringView text) {
        shown_text::Converted converted;
        std::string made = text.toUtf8().toStdString();
        for (const opencc::ConversionPtr& step : converter->GetConversionChain()->GetConversions()) {
            OffsetMap map;
            made = convertStep(*step->GetDict(), made, map);
            converted.steps.push_back(std::move(map));
        }
        converted.text = QString::fromStdString(made);
        return converted;
    };
}

} // namespace script_conversion
