// ports: where each COM name leads and which FTDI devices are there.
#include "cli/BoxCommands.h"

namespace vortan::cli {

// As many names as the main window's port menu offers.
inline constexpr int32_t COM_NAMES = 10;

Outcome RunPorts(CommandRun& R) {
    Session& Ses = R.Ses;
    std::string Text;
    for (int32_t Nr = 1; Nr <= COM_NAMES; ++Nr) {
        const std::string Name = GetPortName(Nr);
        const std::string Path = Ses.Ports.DevicePath(Name);
        Text += Name + "\t" + (Path.empty() ? "-" : Path) + "\n";
    }
    Text += Ses.T("FTDI-Geräte") + ":";
    D2XXUnit& Usb = Ses.Port.Usb;
    if (Usb.GetFTDeviceCount() != FT_OK || Usb.FT_Device_Count == 0) return {EXIT_DONE, Text + " -", 0, 0};
    for (uint32_t I = 0; I < Usb.FT_Device_Count; ++I)
        if (Usb.GetFTDeviceDescription(I) == FT_OK) Text += "\n  " + Usb.FT_Device_String;
    return {EXIT_DONE, Text, 0, 0};
}

} // namespace vortan::cli
