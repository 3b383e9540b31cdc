// Template, control and icon ids of the settings window and its pages.
#pragma once

namespace kw53bs {

constexpr unsigned kIddGeneralTab = 3500;
constexpr unsigned kIddPage1 = 3501;
constexpr unsigned kIddPage2 = 3502;
constexpr unsigned kIddPage3 = 3503;
constexpr unsigned kIdiSettings = 1;

constexpr int kIdcTab = 24049;
constexpr int kIdcHelp = 20001;
constexpr int kIdcUpdate = 20002;
constexpr int kIdcRestore = 20004;
constexpr int kIdcCancel = 20006;
constexpr int kIdcCutOff = 24039;

}  // namespace kw53bs
