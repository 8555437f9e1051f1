#pragma once

// The program's version texts, shown by the splash screen and the About box.
namespace MPInfo {
constexpr const char versionStr[] = "Version: 5.0.6";
constexpr const char buildDate[] = "August 5, 2023";
} // namespace MPInfo
