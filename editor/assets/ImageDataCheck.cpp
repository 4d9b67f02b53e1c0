/*
 * Trial-decodes PNG and JPEG bytes with libpng and libjpeg and turns each library's fatal errors
 * into a longjmp back to the decoding function, so a corrupt file yields false instead of a crash.
 * Each decoder applies its pixel conversions and reads every row before it reports success. Both
 * decoders reject pictures whose area exceeds maxImagePixels. isSafeToDecodeImage picks a decoder
 * from the leading bytes and lets any other data through.
 */
#include "editor/assets/ImageDataCheck.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <png.h>

extern "C"
{
#include <jpeglib.h>
}

namespace
{
// Far beyond any picture the editor draws, small enough that decoding never exhausts memory. It
// bounds the area, not a side: a filmstrip stacks all its frames into one tall picture.
constexpr uint64_t maxImagePixels = 64ull * 1024 * 1024;

// The widest or tallest picture the area allows at all (one pixel the other way).
constexpr uint32_t maxImageSide = 0x7fffffff;

bool isAcceptableSize (uint64_t width, uint64_t height) noexcept
{
    // Dividing instead of multiplying avoids overflow, and the height test runs first so the
    // division never sees 0. With height 65536 the widest accepted picture is 1024 pixels; 1025 is
    // refused.
    return width > 0 && height > 0 && width <= maxImagePixels / height;
}

//==============================================================================
struct PngSource
{
    const uint8_t* data;
    size_t size;
    size_t position;
    std::jmp_buf failure;
};

void pngFail (png_structp png, png_const_charp)
{
    // Jumps back to the setjmp in decodesAsPng, where ok is still false, so cleanup runs and the
    // result is false.
    std::longjmp (static_cast<PngSource*> (png_get_error_ptr (png))->failure, 1);
}

// Warnings are dropped; only errors end the decode.
void pngIgnoreWarning (png_structp, png_const_charp) {}

void pngRead (png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*> (png_get_io_ptr (png));
    // position never exceeds size, so the subtraction cannot wrap. A request past the end raises a
    // libpng error, which reaches pngFail.
    if (length > source->size - source->position)
        png_error (png, "truncated");

    std::memcpy (out, source->data + source->position, length);
    source->position += length;
}

// The framework's settings, then every row and the chunks after the image; any libpng error
// lands in the longjmp below.
bool decodesAsPng (const uint8_t* data, size_t size)
{
    PngSource source { data, size, 0, {} };

    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &source, pngFail, pngIgnoreWarning);
    if (png == nullptr)
        return false;

    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return false;
    }

    // volatile because these change after setjmp and are read again after a possible longjmp.
    volatile bool ok = false;
    png_bytep volatile row = nullptr; // libpng's memory: nothing here may need a destructor

    if (setjmp (source.failure) == 0)
    {
        // Caps each side inside libpng; the area test follows once the header is read.
        png_set_user_limits (png, maxImageSide, maxImageSide);
        png_set_read_fn (png, &source, pngRead);
        png_read_info (png, info);

        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colourType = 0, interlaceType = 0;
        png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, &interlaceType, nullptr, nullptr);

        if (! isAcceptableSize (width, height))
            png_error (png, "too large");

        if (bitDepth == 16)
            png_set_strip_16 (png);
        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
            png_set_expand (png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);
        if (png_get_valid (png, info, PNG_INFO_tRNS))
            png_set_expand (png);
        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

        // Interlaced images are read once per pass, so the row loop runs passes × height times
        // through the same buffer.
        const auto passes = png_set_interlace_handling (png);
        png_read_update_info (png, info);

        row = static_cast<png_bytep> (png_malloc (png, png_get_rowbytes (png, info) + 16));
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row (png, row, nullptr);

        png_read_end (png, info);
        ok = true;
    }

    // Freed on both the success and the longjmp path, before the read struct that owns it is
    // destroyed.
    if (row != nullptr)
        png_free (png, row);

    png_destroy_read_struct (&png, &info, nullptr);
    return ok;
}

//==============================================================================
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf failure;
};

void jpegFail (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->failure, 1);
}

void jpegIgnoreMessage (j_common_ptr, int) {}
void jpegIgnoreOutput (j_common_ptr) {}

bool decodesAsJpeg (const uint8_t* data, size_t size)
{
    jpeg_decompress_struct jpeg;
    JpegErrors errors;
    // Starts from the standard error manager, then replaces its exit so fatal errors longjmp to
    // failure, and silences its messages.
    jpeg.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegIgnoreMessage;
    errors.manager.output_message = jpegIgnoreOutput;

    // The decompressor is destroyed only if creating it completed, even when a later step jumps
    // back here.
    volatile bool created = false;
    volatile bool ok = false;

    if (setjmp (errors.failure) == 0)
    {
        jpeg_create_decompress (&jpeg);
        created = true;
        jpeg_mem_src (&jpeg, data, static_cast<unsigned long> (size));

        jpeg_read_header (&jpeg, TRUE);
        jpeg_calc_output_dimensions (&jpeg);

        // An oversized picture skips decoding and leaves ok false, but still reaches
        // jpeg_destroy_decompress.
        if (isAcceptableSize (jpeg.output_width, jpeg.output_height))
        {
            jpeg.out_color_space = JCS_RGB;
            // One scratch row of 3 bytes per pixel, matching the RGB output; it comes from the
            // image pool, which the decompressor frees.
            auto rows = (*jpeg.mem->alloc_sarray) (reinterpret_cast<j_common_ptr> (&jpeg), JPOOL_IMAGE, jpeg.output_width * 3, 1);
            jpeg_start_decompress (&jpeg);

            while (jpeg.output_scanline < jpeg.output_height)
                jpeg_read_scanlines (&jpeg, rows, 1);

            jpeg_finish_decompress (&jpeg);
            ok = true;
        }
    }

    if (created)
        jpeg_destroy_decompress (&jpeg);

    return ok;
}
} // namespace

bool isSafeToDecodeImage (const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (data);

    // Four bytes are required so the signature tests below never read past the data.
    if (bytes == nullptr || size < 4)
        return false;

    // The framework's decoders try PNG, then JPEG, then GIF, each recognising its bytes thus.
    const bool looksLikePng = bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    if (looksLikePng)
        return decodesAsPng (bytes, size);

    // JPEG also needs at least 24 bytes.
    const bool looksLikeJpeg = size >= 24 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
    if (looksLikeJpeg)
        return decodesAsJpeg (bytes, size);

    // Any other data, GIF included, passes unchecked.
    return true;
}
