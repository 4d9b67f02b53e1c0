/*
 * Converts ProcessorState to and from its stored bytes. write and read walk the same field order
 * through ByteWriter and ByteReader, so both functions and the header's layout must change
 * together. Floats travel as bit patterns, lowest byte first, whatever the host's byte order.
 */
#include "processor/ProcessorStateBlob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "processor/ParameterTable.h"

namespace
{
// Appends bytes in sequence with no bounds check; write's fields take 1 + 64 + 60 + 36 + 1 + 4 =
// 166 bytes, exactly the array.
class ByteWriter
{
public:
    explicit ByteWriter (std::array<uint8_t, ProcessorStateBlob::size>& destination) : bytes (destination) {}

    void writeByte (uint8_t value) noexcept { bytes[position++] = value; }

    // Lowest byte first: 1.0f, bits 0x3F800000, is stored as 00 00 80 3F.
    void writeFloat (float value) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));

        for (int shift = 0; shift < 32; shift += 8)
            writeByte (static_cast<uint8_t> (bits >> shift));
    }

private:
    std::array<uint8_t, ProcessorStateBlob::size>& bytes;
    std::size_t position = 0;
};

// Reads have no bounds check: read checks the length once for the fixed 162 bytes and calls
// remaining() before Gain.
class ByteReader
{
public:
    ByteReader (const uint8_t* source, std::size_t count) : bytes (source), numBytes (count) {}

    std::size_t remaining() const noexcept { return numBytes - position; }

    uint8_t readByte() noexcept { return bytes[position++]; }

    float readFloat() noexcept
    {
        uint32_t bits = 0;

        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<uint32_t> (readByte()) << shift;

        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

private:
    const uint8_t* bytes;
    std::size_t numBytes;
    std::size_t position = 0;
};

// Every value is read even after a non-finite one, so the reader stays aligned with the layout.
template <std::size_t N>
bool readFloats (ByteReader& reader, std::array<float, N>& values) noexcept
{
    auto finite = true;

    for (auto& value : values)
    {
        value = reader.readFloat();
        finite = finite && std::isfinite (value);
    }

    return finite;
}
} // namespace

namespace ProcessorStateBlob
{
std::array<uint8_t, size> write (const ProcessorState& state) noexcept
{
    std::array<uint8_t, size> bytes {};
    ByteWriter writer (bytes);

    writer.writeByte (state.profileLearned ? 1 : 0);

    for (auto level : state.noiseProfileDb)
        writer.writeFloat (level);

    for (auto frequency : state.crossoverFrequencies)
        writer.writeFloat (frequency);

    for (auto value : state.parameterValues)
        writer.writeFloat (value);

    writer.writeByte (state.reservedFlag ? 1 : 0);
    writer.writeFloat (state.gainValue);
    return bytes;
}

std::optional<ProcessorState> read (const void* data, std::size_t numBytes) noexcept
{
    if (data == nullptr || numBytes < sizeWithoutGain)
        return std::nullopt;

    // Capping the count makes remaining() ignore trailing bytes: with 200 bytes, 4 remain after
    // the reserved flag.
    ByteReader reader (static_cast<const uint8_t*> (data), std::min (numBytes, size));
    ProcessorState state;

    state.profileLearned = reader.readByte() != 0;

    auto finite = readFloats (reader, state.noiseProfileDb);
    // readFloats comes first in each conjunction so it always runs and is never short-circuited.
    finite = readFloats (reader, state.crossoverFrequencies) && finite;
    finite = readFloats (reader, state.parameterValues) && finite;

    state.reservedFlag = reader.readByte() != 0;

    // A blob cut off inside the Gain field carries no Gain at all.
    if (reader.remaining() >= 4)
    {
        state.gainValue = reader.readFloat();
        finite = finite && std::isfinite (state.gainValue);
    }
    else
    {
        // A 164-byte blob leaves 2 bytes, too few, so Gain becomes (0 + 12) / 24 = 0.5.
        state.gainValue = parameterTable[paramGain].normalisedDefault();
    }

    if (! finite)
        return std::nullopt;

    // Clamping happens only after the finite check, so a finite but huge level is limited to plus
    // or minus 1000 rather than rejected.
    for (auto& level : state.noiseProfileDb)
        level = std::clamp (level, -profileLimitDb, profileLimitDb);

    return state;
}
} // namespace ProcessorStateBlob
