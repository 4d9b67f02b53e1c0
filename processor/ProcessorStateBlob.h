#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Everything the plug-in keeps in a host's project (and behind a preset file's header).
struct ProcessorState
{
    bool profileLearned = false;
    // Band levels in dB, in the DSP's memory order: entry 4j + k is lane k of vector j.
    std::array<float, 16> noiseProfileDb {};
    std::array<float, 15> crossoverFrequencies {};
    // Normalised values of the parameters Threshold to Learn, in index order.
    std::array<float, 9> parameterValues {};
    bool reservedFlag = false;
    float gainValue = 0.5f;
};

// The stored form: 166 bytes, little-endian, no magic. Every float is its IEEE-754 bit pattern.
//
//   0    u8       profile learned
//   1    16 f32   noise profile (dB)
//   65   15 f32   crossover frequencies (Hz)
//   125  9 f32    normalised parameters 0 to 8
//   161  u8       reserved flag
//   162  f32      normalised Gain (older blobs end before it)
namespace ProcessorStateBlob
{
constexpr std::size_t size = 166;
constexpr std::size_t sizeWithoutGain = 162;

// Restored profile levels are limited to this many dB either way: no level this system
// learns comes near it, and the threshold arithmetic stays finite.
constexpr float profileLimitDb = 1000.0f;

std::array<uint8_t, size> write (const ProcessorState& state) noexcept;

// The state a blob holds, or nothing when the blob is not one this system wrote: shorter
// than 162 bytes, or holding a value that is not a finite number. A blob that ends inside
// the Gain field gets the Gain default. Bytes after the 166th are ignored.
std::optional<ProcessorState> read (const void* data, std::size_t numBytes) noexcept;
} // namespace ProcessorStateBlob
