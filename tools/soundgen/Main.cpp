// soundgen: writes every sound effect and piece of music of the game.
//   soundgen [--jobs N] [--quiet] OUTDIR [NAME...]
// Effects go to OUTDIR/sfx/, music to OUTDIR/. With names, only those files are made.
#include "Catalog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace soundgen;

namespace
{
// Status 2 marks a command-line mistake; failures while checking the catalog, making the folder or
// writing files return 1.
int Usage()
{
    std::fprintf(stderr, "usage: soundgen [--jobs N] [--quiet] OUTDIR [NAME...]\n"
                         "       soundgen --list\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    int jobs = 2;
    bool quiet = false;
    std::string outDir;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // --jobs takes the next argument only when one follows; a bare --jobs at the end falls to
        // the dash branch and prints usage. atoi gives 0 for text that is not a number, so "--jobs
        // abc" or "--jobs 0" both become one worker.
        if (arg == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--list")
        {
            // --list prints every catalog path and exits at once, ignoring later arguments;
            // arguments before it are still parsed, so an unknown option there ends with usage
            // first.
            for (const SoundSpec& spec : Catalog())
                std::printf("%s\n", spec.RelativePath().c_str());
            return 0;
        }
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else if (outDir.empty())
            outDir = arg;
        else
            names.push_back(arg);
    }
    if (outDir.empty())
        return Usage();
    // The catalog is checked against its list before any file is touched; any mismatch stops the
    // run with status 1.
    if (const std::string mismatch = CheckCatalogAgainstList(); !mismatch.empty())
    {
        std::fprintf(stderr, "soundgen: %s", mismatch.c_str());
        return 1;
    }

    std::vector<const SoundSpec*> todo;
    for (const SoundSpec& spec : Catalog())
        if (names.empty() || std::find(names.begin(), names.end(), spec.name) != names.end())
            todo.push_back(&spec);
    if (todo.size() != (names.empty() ? Catalog().size() : names.size()))
    {
        std::fprintf(stderr, "soundgen: unknown sound name\n");
        return 2;
    }
    std::error_code ec;
    // create_directories also makes OUTDIR itself, and an already existing directory is not an
    // error.
    std::filesystem::create_directories(outDir + "/sfx", ec);
    if (ec)
    {
        std::fprintf(stderr, "soundgen: cannot create %s/sfx: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }

    // Longest first, so two workers finish together.
    std::vector<const SoundSpec*> order = todo;
    // stable_sort keeps catalog order among sounds of equal length.
    std::stable_sort(order.begin(), order.end(),
                     [](const SoundSpec* a, const SoundSpec* b) { return a->seconds > b->seconds; });
    std::vector<FileReport> reports(todo.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto worker = [&]
    {
        // Each worker claims the next index from the shared atomic counter, so every sound is
        // built by exactly one thread; a worker stops once the counter passes the end.
        for (size_t k; (k = next++) < order.size();)
        {
            size_t slot = size_t(std::find(todo.begin(), todo.end(), order[k]) - todo.begin());
            std::string error;
            bool ok = false;
            try
            {
                ok = GenerateFile(*order[k], outDir, reports[slot], error);
            }
            catch (const std::exception& e)
            {
                // An exception from one file is caught so the other workers keep going; its
                // message is prefixed with the sound's name.
                error = order[k]->name + ": " + e.what();
            }
            if (!ok)
            {
                // The lock keeps error lines from two workers from interleaving; failed is atomic
                // because any worker may set it.
                std::lock_guard<std::mutex> lock(errorLock);
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    // Never more threads than files: --jobs 8 with three names starts three.
    for (int t = 0; t < std::min<int>(jobs, int(order.size())); ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    // One failed file makes the run return 1 and skips the table, but only after every worker has
    // finished.
    if (failed)
        return 1;

    if (!quiet)
    {
        std::printf("%-22s %8s %8s %8s %9s %8s %8s\n", "file", "seconds", "peak dB", "RMS dB", "loudness",
                    "limited", "bytes");
        for (const FileReport& r : reports)
            std::printf("%-22s %8.2f %8.2f %8.2f %9.2f %8.2f %8zu\n", r.path.c_str(), r.seconds, r.peakDb,
                        r.rmsDb, r.loudness, r.limitedDb, r.bytes);
    }
    return 0;
}
