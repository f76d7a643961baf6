// The fault matrix as a table: conversation x fault kind with the counts of the four outcomes,
// or with --seed S --runs N that many runs with one fault each, drawn from seeds S, S+1, ...
// With --single [--long] [--jobs N] [--only NAME]: every single fault of every conversation
// (SingleFaults.h), or of those whose name holds NAME.
#include "FaultMatrix.h"
#include "SingleFaults.h"
#include "UniqueDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace vortan::faults;

namespace {

// Runs whose fault no reply can reveal (see Guarded) are counted apart.
long long Unguarded = 0;

void Count(Tally& T, const RunResult& R, bool IsGuarded, const std::string& Where) {
    ++T.Counts[static_cast<int>(R.What)];
    if (R.What != Outcome::FalseSuccess && R.What != Outcome::Hang) return;
    if (IsGuarded)
        T.Findings.push_back(Where + ": " + R.Detail + " (shown: " + R.Message + ")");
    else
        ++Unguarded;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: vortan-faults [--seed S --runs N | --single [--long] [--jobs N] [--only NAME]]\n");
    return 2;
}

struct SweepArgs {
    bool Long = false;
    std::string Only;
    int Shard = 0; // with Shards > 1: this process runs the tasks Shard, Shard + Shards, ...
    int Shards = 1;
};

// The line a shard ends with, for the process that started it.
constexpr const char* SHARD_TALLY = "shard tally:";

// The other shards, started as processes of this program (the program's code is single-threaded:
// one run at a time in each process). Each writes its lines into a file of Dir, read once it is done.
std::vector<FILE*> StartShards(const char* Self, const SweepArgs& A, const std::filesystem::path& Dir) {
    std::vector<FILE*> Pipes;
    for (int K = 1; K < A.Shards; ++K) {
        std::string Cmd = std::string("\"") + Self + "\" --single --shard " + std::to_string(K) + "/" +
                          std::to_string(A.Shards) + (A.Long ? " --long" : "");
        if (!A.Only.empty()) Cmd += " --only \"" + A.Only + "\"";
        Cmd += " > \"" + (Dir / ("shard" + std::to_string(K) + ".txt")).string() + "\"";
#ifdef _WIN32
        Pipes.push_back(_popen(Cmd.c_str(), "r"));
#else
        Pipes.push_back(popen(Cmd.c_str(), "r"));
#endif
    }
    return Pipes;
}

// Every single fault of every conversation (those named by Only), over A.Shards processes.
int Sweep(const char* Self, const SweepArgs& A, bool Started) {
    struct Task {
        const SweepConversation* C;
        FaultAt F;
    };
    std::vector<Task> Tasks;
    std::map<std::string, long long> PerConversation;
    for (const SweepConversation& C : SweepConversations(A.Long)) {
        if (!A.Only.empty() && std::string(SweepName(C)).find(A.Only) == std::string::npos) continue;
        if (!Started && !SweepReferenceDone(C) &&
            std::string(SweepName(C)).find("differs") == std::string::npos)
            std::printf("fault-free run of %s failed\n", SweepName(C));
        for (const FaultAt& F : SingleFaultsOf(C))
            Tasks.push_back({&C, F});
        PerConversation[SweepName(C)] = static_cast<long long>(SingleFaultsOf(C).size());
    }
    const std::filesystem::path Dir = Started ? std::filesystem::path() : MakeTempDir("vortan-sweep-");
    const std::vector<FILE*> Pipes = Started ? std::vector<FILE*>{} : StartShards(Self, A, Dir);
    long long Counts[4] = {};
    for (std::size_t I = static_cast<std::size_t>(A.Shard); I < Tasks.size();
         I += static_cast<std::size_t>(A.Shards)) {
        const SweepResult R = RunSingle(*Tasks[I].C, Tasks[I].F);
        ++Counts[static_cast<int>(R.What)];
        const char* Kind = R.What == Verdict::FalseDone    ? "false success"
                           : R.What == Verdict::Hang       ? "hang"
                           : R.What == Verdict::Unreadable ? "unreadable"
                                                           : nullptr;
        if (Kind != nullptr)
            std::printf("%s: %s, %s: %s\n", Kind, SweepName(*Tasks[I].C),
                        FaultText(*Tasks[I].C, Tasks[I].F).c_str(), R.Detail.c_str());
    }
    if (Started) {
        std::printf("%s %lld %lld %lld %lld\n", SHARD_TALLY, Counts[0], Counts[1], Counts[2], Counts[3]);
        return 0;
    }
    for (std::size_t K = 0; K < Pipes.size(); ++K) {
        FILE* P = Pipes[K];
#ifdef _WIN32
        if (P != nullptr) _pclose(P);
#else
        if (P != nullptr) pclose(P);
#endif
        std::ifstream Out(Dir / ("shard" + std::to_string(K + 1) + ".txt"));
        std::string Line;
        bool Tallied = false;
        while (std::getline(Out, Line)) {
            long long C[4];
            if (std::sscanf(Line.c_str(), "shard tally: %lld %lld %lld %lld", &C[0], &C[1], &C[2], &C[3]) ==
                4) {
                for (int O = 0; O < 4; ++O)
                    Counts[O] += C[O];
                Tallied = true;
            } else {
                std::printf("%s\n", Line.c_str());
            }
        }
        // A shard that never reported ran its runs unseen: that is no sweep.
        if (!Tallied) {
            std::printf("a shard of the sweep did not finish\n");
            ++Counts[static_cast<int>(Verdict::Hang)];
        }
    }
    if (!Dir.empty()) {
        std::error_code Ec;
        std::filesystem::remove_all(Dir, Ec);
    }
    for (const auto& [Name, N] : PerConversation)
        std::printf("%-36s %lld runs\n", Name.c_str(), N);
    std::printf("single faults: %zu runs, %lld false successes, %lld hangs\n", Tasks.size(),
                Counts[static_cast<int>(Verdict::FalseDone)], Counts[static_cast<int>(Verdict::Hang)]);
    std::printf("unreadable: %lld runs reported success where only what no command of the box reads "
                "back differs: a fuse or lock byte changed on its way (the box reads neither back; a "
                "part locked against reading shows as 00, nothing less), the box's firmware (its "
                "bootloader has no read and no page check), the fixture's flash (the DMX line "
                "answers nothing)\n",
                Counts[static_cast<int>(Verdict::Unreadable)]);
    return Counts[static_cast<int>(Verdict::FalseDone)] + Counts[static_cast<int>(Verdict::Hang)] == 0 ? 0
                                                                                                       : 1;
}

} // namespace

int main(int argc, char** argv) {
    uint64_t Seed = 0;
    long long Runs = 0;
    bool Single = false;
    SweepArgs Sweeping;
    bool Started = false;
    Sweeping.Shards = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--single") == 0)
            Single = true;
        else if (I + 1 < argc && std::strcmp(argv[I], "--only") == 0)
            Sweeping.Only = argv[++I];
        else if (std::strcmp(argv[I], "--long") == 0)
            Sweeping.Long = true;
        else if (I + 1 < argc && std::strcmp(argv[I], "--jobs") == 0)
            Sweeping.Shards = std::max(1, std::atoi(argv[++I]));
        else if (I + 1 < argc && std::strcmp(argv[I], "--shard") == 0 &&
                 std::sscanf(argv[++I], "%d/%d", &Sweeping.Shard, &Sweeping.Shards) == 2)
            Started = true;
        else if (I + 1 < argc && std::strcmp(argv[I], "--seed") == 0)
            Seed = std::strtoull(argv[++I], nullptr, 10);
        else if (I + 1 < argc && std::strcmp(argv[I], "--runs") == 0)
            Runs = std::atoll(argv[++I]);
        else
            return Usage();
    }
    const bool SweepOptions = Sweeping.Long || !Sweeping.Only.empty() || Started;
    if ((Seed == 0) != (Runs == 0) || (Single && Runs > 0) || (SweepOptions && !Single)) return Usage();
    if (Started && (Sweeping.Shards < 1 || Sweeping.Shard < 0 || Sweeping.Shard >= Sweeping.Shards))
        return Usage();
    if (Single) return Sweep(argv[0], Sweeping, Started);

    const auto& All = Conversations();
    Tally Total;
    long long N = 0;
    std::printf("%-22s", "conversation");
    const int Columns = Runs > 0 ? 1 : FAULT_KINDS;
    for (int K = 0; K < Columns; ++K)
        std::printf(" | %-22s", Runs > 0 ? "seeded single fault" : FaultKindName(static_cast<FaultKind>(K)));
    std::printf("\n%-22s", "");
    for (int K = 0; K < Columns; ++K)
        std::printf(" | %-22s", "a / b / c / d");
    std::printf("\n");
    for (std::size_t C = 0; C < All.size(); ++C) {
        std::printf("%-22s", All[C].Name);
        for (int K = 0; K < Columns; ++K) {
            Tally T;
            if (Runs > 0) {
                for (long long R = static_cast<long long>(C); R < Runs;
                     R += static_cast<long long>(All.size())) {
                    std::string Where;
                    FaultKind Kind{};
                    const RunResult Res = RunWithSeed(All[C], Seed + static_cast<uint64_t>(R), Kind, Where);
                    Count(T, Res, Guarded(All[C], Kind),
                          std::string(All[C].Name) + ", seed " + std::to_string(Seed + R) + ", " + Where);
                }
            } else {
                const auto Kind = static_cast<FaultKind>(K);
                for (int64_t At : MatrixPlaces(All[C], Kind))
                    Count(T, RunWithFault(All[C], Kind, At), Guarded(All[C], Kind),
                          std::string(All[C].Name) + ", " + FaultKindName(Kind) + " at " +
                              std::to_string(At));
            }
            char Cell[64];
            const bool Marked = Runs == 0 && !Guarded(All[C], static_cast<FaultKind>(K));
            std::snprintf(Cell, sizeof Cell, "%lld / %lld / %lld / %lld%s", (long long)T.Counts[0],
                          (long long)T.Counts[1], (long long)T.Counts[2], (long long)T.Counts[3],
                          Marked ? " *" : "");
            std::printf(" | %-22s", Cell);
            for (int O = 0; O < 4; ++O) {
                Total.Counts[O] += T.Counts[O];
                N += T.Counts[O];
            }
            Total.Findings.insert(Total.Findings.end(), T.Findings.begin(), T.Findings.end());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    for (const std::string& F : Total.Findings)
        std::printf("finding: %s\n", F.c_str());
    const long long False = Total.Counts[2] - Unguarded;
    std::printf("%lld runs, %lld false successes, %lld hangs\n", N, False, (long long)Total.Counts[3]);
    std::printf("(besides: %lld runs with a fault that no reply of the box can reveal ended as (c);\n"
                " cells marked * hold such faults)\n",
                Unguarded);
    return False + Total.Counts[3] == 0 ? 0 : 1;
}
