#include "batch.h"

#include "heldlines.h"

#include "mesh/mesh.h"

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

int convertSideBySide(const QStringList& inputs, int jobs,
                      const std::function<bool(const QString&)>& convertOne)
{
    std::vector<Result> results(size_t(inputs.size()));
    std::mutex mutex;
    std::condition_variable oneDone;
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int k; (k = next++) < inputs.size();) {
            Result result = convertHeld(inputs[k], convertOne);
            const std::lock_guard<std::mutex> lock(mutex);
            results[size_t(k)] = std::move(result);
            oneDone.notify_one();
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
                const std::function<bool(const QString&)>& convertOne)
{
    jobs = std::min(jobs, int(inputs.size()));
    return jobs > 1 ? convertSideBySide(inputs, jobs, convertOne)
                    : convertInTurn(inputs, convertOne);
}
