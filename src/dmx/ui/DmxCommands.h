#pragma once
// The main menu's DMX tools: fixture programming over DMX and the fader console.

namespace vortan {

class Shell;
class TFProgOverDMX;
class TF_FaderPult;

void InstallDmxCommands(Shell& Sh, TFProgOverDMX& ProgWin, TF_FaderPult& Console);

} // namespace vortan
