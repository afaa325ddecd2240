#include "batch.h"

#include "heldlines.h"

#include "mesh/mesh.h"

#include <QCoreApplication>
#include <QHash>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Result
{
    bool done = false;
    bool converted = false;
    QByteArray lines;
};

Result convertHeld(const QString& in, const std::function<bool(const QString&)>& convertOne)
{
    HeldLines held;
    const bool converted = convertOne(in);
    return {true, converted, held.take()};
}

// A worker's model lives on its thread: it goes with it.
void releaseThreadModel()
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    Mesh::setInstance(nullptr);
    delete root;
}

// Prints each result as soon as those before it are printed, with the progress line after
// them when standard error is a terminal.
class Printer
{
public:
    explicit Printer(const QStringList& names) : inputs(names), progress(isatty(STDERR_FILENO)) {}
    ~Printer()
    {
        if (progress)
            std::fputs("\r\033[K", stderr);
    }

    // Prints the result of input `k`; true when it was converted.
    bool print(int k, const Result& result)
    {
        if (progress)
            std::fputs("\r\033[K", stderr);
        std::fwrite(result.lines.constData(), 1, size_t(result.lines.size()), stderr);
        if (progress)
            std::fprintf(stderr, "%d/%d %s", k + 1, int(inputs.size()), qUtf8Printable(inputs[k]));
        std::fflush(stderr);
        return result.converted;
    }

private:
    const QStringList& inputs;
    const bool progress;
};

int convertInTurn(const QStringList& inputs, const std::function<bool(const QString&)>& convertOne)
{
    Printer printer(inputs);
    int converted = 0;
    for (int k = 0; k < inputs.size(); ++k)
        converted += printer.print(k, convertHeld(inputs[k], convertOne));
    return converted;
}

// The inputs that write files of one name, each group in input order, the groups in the order
// of their first input.
std::vector<std::vector<int>> groupsByName(const QStringList& inputs,
                                           const std::function<QString(const QString&)>& nameOf)
{
    std::vector<std::vector<int>> groups;
    QHash<QString, size_t> groupOf;
    for (int k = 0; k < inputs.size(); ++k) {
        const QString name = nameOf(inputs[k]);
        if (!groupOf.contains(name)) {
            groupOf.insert(name, groups.size());
            groups.emplace_back();
        }
        groups[groupOf.value(name)].push_back(k);
    }
    return groups;
}

int convertSideBySide(const QStringList& inputs, int jobs,
                      const std::function<bool(const QString&)>& convertOne,
                      const std::function<QString(const QString&)>& writtenName)
{
    // Qt finds the program's path on first use without a lock, and the jobs ask for it at once
    // (their readers look for the data folder beside the program): found here first, it is
    // only read.
    QCoreApplication::applicationFilePath();
    const std::vector<std::vector<int>> groups = groupsByName(inputs, writtenName);
    std::vector<Result> results(size_t(inputs.size()));
    std::mutex mutex;
    std::condition_variable oneDone;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t g; (g = next++) < groups.size();) {
            for (const int k : groups[g]) {
                Result result = convertHeld(inputs[k], convertOne);
                const std::lock_guard<std::mutex> lock(mutex);
                results[size_t(k)] = std::move(result);
                oneDone.notify_one();
            }
        }
        releaseThreadModel();
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back(work);
    Printer printer(inputs);
    int converted = 0;
    for (int k = 0; k < inputs.size(); ++k) {
        std::unique_lock<std::mutex> lock(mutex);
        oneDone.wait(lock, [&] { return results[size_t(k)].done; });
        const Result result = std::move(results[size_t(k)]);
        lock.unlock();
        converted += printer.print(k, result);
    }
    for (std::thread& worker : workers)
        worker.join();
    return converted;
}

} // namespace

int convertEach(const QStringList& inputs, int jobs,
                const std::function<bool(const QString&)>& convertOne,
                const std::function<QString(const QString&)>& writtenName)
{
    jobs = std::min(jobs, int(inputs.size()));
    return jobs > 1 ? convertSideBySide(inputs, jobs, convertOne, writtenName)
                    : convertInTurn(inputs, convertOne);
}
