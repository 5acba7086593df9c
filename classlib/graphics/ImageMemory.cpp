#include "classlib/graphics/ImageMemory.h"

#include "classlib/runtime/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>

namespace classlib {

namespace {

// Images may be sized on any thread (a tool that renders in the
// background), so the totals are atomic.
std::atomic<std::int64_t> totalInUse { 0 };
std::atomic<std::int64_t> budget { TImageMemory::DefaultBudget };

constexpr std::int64_t BytesPerPixel = 4;
constexpr std::int64_t PixelsPerMebibyte = (std::int64_t { 1 } << 20) / BytesPerPixel;

// Rounded up, so that a claim short of a whole MiB does not read as none.
std::string Mebibytes(std::int64_t units, std::int64_t perMebibyte)
{
    return std::to_string(units / perMebibyte + (units % perMebibyte != 0 ? 1 : 0)) + " MiB";
}

}

TImageMemory::~TImageMemory() { totalInUse -= m_bytes; }

void TImageMemory::Resize(int width, int height)
{
    // Two sides below 2^31 make fewer than 2^62 pixels; their bytes are
    // held at the int64 range, far beyond any budget.
    std::int64_t const pixels = std::int64_t { std::max(width, 0) } * std::max(height, 0);
    std::int64_t const bytes = pixels > std::numeric_limits<std::int64_t>::max() / BytesPerPixel
        ? std::numeric_limits<std::int64_t>::max()
        : pixels * BytesPerPixel;
    std::int64_t const growth = bytes - m_bytes;
    std::int64_t inUse = totalInUse.load();
    // Claimed in one step, so that two threads cannot both pass the check;
    // compared as the room left, which cannot overflow.
    do {
        if (growth > 0 && growth > budget.load() - inUse) {
            throw EOutOfResources("Out of image memory: a " + std::to_string(width) + " x " + std::to_string(height)
                + " image needs " + Mebibytes(pixels, PixelsPerMebibyte) + "; " + Mebibytes(inUse, 1 << 20)
                + " of the " + Mebibytes(budget.load(), 1 << 20) + " budget are in use");
        }
    } while (!totalInUse.compare_exchange_weak(inUse, inUse + growth));
    m_bytes = bytes;
}

std::int64_t TImageMemory::InUse() { return totalInUse.load(); }

std::int64_t TImageMemory::Budget() { return budget.load(); }

std::int64_t TImageMemory::SetBudget(std::int64_t bytes) { return budget.exchange(std::max<std::int64_t>(bytes, 0)); }

}
