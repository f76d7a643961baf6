#pragma once
// The help menu's commands: cable pin-out, descriptor help and About.

namespace vortan {

class Shell;
class THelpProgKabel;
class TFHlpProgSig;
class TFCopyRight;

void InstallHelpCommands(Shell& Sh, THelpProgKabel& Kabel, TFHlpProgSig& Sig, TFCopyRight& About);

} // namespace vortan
