#include "cli/BoxCommands.h"

#include <map>

namespace vortan::cli {

Outcome RunBoxCommand(CommandRun& R) {
    using Runner = Outcome (*)(CommandRun&);
    static const std::map<std::string, Runner> RUNNERS = {
        {"ports", RunPorts},
        {"parts",
         [](CommandRun&) {
             std::string List = PartList();
             List.pop_back();
             return Outcome{EXIT_DONE, List, 0, 0};
         }},
        {"identify", RunIdentify},
        {"program", RunProgram},
        {"verify", RunVerify},
        {"read", RunRead},
        {"erase", RunErase},
        {"lock", RunLock},
        {"slots", RunSlots},
        {"erase-slots", RunEraseSlots},
        {"dump", RunDump},
        {"fixture-update", RunFixtureUpdate},
        {"box-update", RunBoxUpdate},
        {"store", RunStore},
    };
    if (R.Ses.Refusal) return *R.Ses.Refusal;
    const auto It = RUNNERS.find(R.A.Command);
    if (It == RUNNERS.end()) return {EXIT_USAGE, CommandHelp(R.A.Command), 0, 0};
    return It->second(R);
}

} // namespace vortan::cli
