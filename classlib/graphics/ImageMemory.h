// The pixel memory of off-screen images, held against one budget for the
// whole process, so that no description or setting can claim more memory
// than that: a 4096-pixel gauge's two images take 128 MiB, so the default
// budget of 1 GiB holds eight of them. Each image holds one claim for its
// pixels, 4 bytes each; the claims together stay within the budget.
#pragma once

#include <cstdint>

namespace classlib {

class TImageMemory {
public:
    static constexpr std::int64_t DefaultBudget = std::int64_t { 1 } << 30;

    TImageMemory() = default;
    ~TImageMemory();
    TImageMemory(const TImageMemory&) = delete;
    TImageMemory& operator=(const TImageMemory&) = delete;

    // The bytes this claim holds.
    std::int64_t Bytes() const { return m_bytes; }
    // Changes the claim to the pixels of a width × height image (a negative
    // side counts as 0). Where the claims would then exceed the budget,
    // raises EOutOfResources "Out of image memory: a W x H image needs N MiB;
    // U MiB of the B MiB budget are in use" and keeps the claim as it was.
    // Giving memory back never raises.
    void Resize(int width, int height);

    // All claims together, bytes.
    static std::int64_t InUse();
    // The budget in bytes, DefaultBudget unless changed.
    static std::int64_t Budget();
    // Sets the budget (tests lower it; below 0 counts as 0) and returns the
    // previous one; claims already held stay, even beyond it.
    static std::int64_t SetBudget(std::int64_t bytes);

private:
    std::int64_t m_bytes = 0;
};

}
