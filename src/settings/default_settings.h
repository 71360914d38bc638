// The default values of the settings the setup form shows. The defaults button
// assigns all of them; the field editor falls back on the path, scanner and
// setup-name ones when a row is left empty.
#pragma once

#include <string_view>

#include "settings/settings.h"

namespace tivro {

inline constexpr std::string_view kDefaultCopyPath1 = "A:\\";
inline constexpr std::string_view kDefaultCopyPath2 = "B:\\";
inline constexpr std::string_view kDefaultWorkDir = "C:\\";
inline constexpr std::string_view kDefaultScannerName = "SCAN";
inline constexpr std::string_view kDefaultScannerOptions = "/SUB /A";
inline constexpr std::string_view kDefaultMsbackupSetup = "TIVRO-CF.SET";

// The option texts and the switch strings that go with them.
inline constexpr std::string_view kKeepSourceFile = "Quelldatei nicht l\x94schen";
inline constexpr std::string_view kDeleteSourceFile = "Quelldatei l\x94schen";
inline constexpr std::string_view kWithPathStructure = "Archivieren mit Pfadstruktur";
inline constexpr std::string_view kWithoutPathStructure = "Archivieren ohne Pfadstruktur";
inline constexpr std::string_view kSwitchesAWithPaths = "a1rpi1";
inline constexpr std::string_view kSwitchesBWithPaths = "api1";
inline constexpr std::string_view kSwitchesAWithoutPaths = "ari1";
inline constexpr std::string_view kSwitchesBWithoutPaths = "ai1";
inline constexpr std::string_view kPackWithoutPassword = "Packen ohne Codewort";
inline constexpr std::string_view kArchiveWithPassword = "Archiv mit Codewort sichern";

// The fifteen defaults, in their order; nothing else of the record changes.
void ApplyDefaults(Settings& record);

// Sets the path-structure option and its switch strings together.
void SetPathStructure(Settings& record, bool withPaths);

}  // namespace tivro
