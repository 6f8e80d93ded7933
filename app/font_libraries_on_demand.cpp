// The font and picture libraries (FreeType, HarfBuzz, fontconfig and libpng, with their own chains:
// GLib, Graphite, PCRE, Brotli, expat) are not among the libraries the executable names either.
// Mapping them at start is a millisecond the process waits for before its first line of code; a
// thread opens FreeType and HarfBuzz instead while the start-up reads the content, which takes
// longer, so they are there when the fonts are first opened. fontconfig (the fallback font search)
// and libpng (screenshots) are opened when first called.
//
// Every call of the executable into them lands on a function below that calls the library's own.
// The build checks that the executable names none of them.

#include "app/font_libraries_on_demand.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Does not return null: a library that cannot be opened ends the process with status 1, so callers
// use the handle unchecked. Nothing here closes a handle, which keeps function pointers looked up
// through it valid for as long as the process runs.
void* open_library(const char* name) {
    // RTLD_LAZY leaves binding the library's own function references until each is first used,
    // which keeps the opening short. RTLD_LOCAL keeps its symbols out of the global scope, so they
    // are reached through the handle.
    void* opened = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    // dlerror() describes the latest dl failure, so it is read here before any other dl call can
    // replace its text.
    if (opened == nullptr) {
        // The executable used to refuse to start without it; now it stops where it needs it.
        std::fprintf(stderr, "brimwold: %s could not be loaded: %s\n", name, dlerror());
        // _Exit need not flush stdio buffers, so the message is pushed out first.
        std::fflush(stderr);
        // This can run on the detached thread while others are still working. _Exit skips static
        // destructors and atexit handlers, which would otherwise tear down objects those threads
        // are using.
        std::_Exit(1);
    }
    return opened;
}

// Opened once, by whichever thread asks first; the others wait for it.
void* freetype() {
    // The language guards the initialisation of a local static, which is what makes other callers
    // wait; later calls only check the guard and return the handle. The number after .so is the
    // library's ABI version and has to fit the headers compiled against.
    static void* const handle = open_library("libfreetype.so.6");
    return handle;
}

// hb_ft_font_create is handed an FT_Face made through the FreeType forwarders. The loader keeps
// one copy of a library it already has under the same name, so a HarfBuzz that depends on
// libfreetype.so.6 works on the same FreeType as freetype().
void* harfbuzz() {
    static void* const handle = open_library("libharfbuzz.so.0");
    return handle;
}

// No thread opens this one ahead, so the mapping happens inside the first Fc call, on the caller's
// thread, and a missing library ends the process at that point.
void* fontconfig() {
    static void* const handle = open_library("libfontconfig.so.1");
    return handle;
}

// Opened by the first png call, normally png_create_write_struct, which also receives the version
// string the caller was compiled with.
void* libpng() {
    static void* const handle = open_library("libpng16.so.16");
    return handle;
}

// Fn cannot be deduced from the arguments, so the caller names it. The symbol carries no type to
// check against, so Fn has to be the function's exact pointer type; FORWARD takes it from the
// library's header.
template <typename Fn>
Fn library_function(void* library, const char* name) {
    // Searching by handle looks in that library and its dependencies, so it finds the library's
    // function and not the forwarder of the same name defined below.
    void* found = dlsym(library, name);
    // A library too old to have a function is noticed only here, when that function is first
    // called, not when the library is opened.
    if (found == nullptr) {
        std::fprintf(stderr, "brimwold: no %s in its library\n", name);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Standard C++ leaves turning an object pointer into a function pointer to the implementation;
    // POSIX, which defines dlsym, relies on it working.
    return reinterpret_cast<Fn>(found);
}

}  // namespace

namespace app {

// Only a head start: correctness does not depend on it. A forwarder called before the thread is
// done waits on the same static, or opens the library itself if it gets there first.
void open_font_libraries_beside() {
    // Detached because destroying a std::thread that is still joinable calls std::terminate. The
    // lambda captures nothing, so it can outlive this call.
    std::thread([] {
        // FreeType goes first, so its handle is ready for the first FT call even while HarfBuzz is
        // still being opened. The returned handles are dropped; filling the statics is the point.
        freetype();
        harfbuzz();
    }).detach();
}

}  // namespace app

// Defines one forwarder. FORWARD(freetype, FT_Long, FT_MulFix, (FT_Long a, FT_Long b), (a, b))
// looks up "FT_MulFix" in freetype() on the first call, keeps the pointer in fn, and returns fn(a,
// b). `params` and `args` bring their own parentheses, so their commas do not split the macro's
// arguments. A signature that disagrees with the header does not compile. An error callback of
// libpng may leave by longjmp across this frame, so it should hold no object with a destructor; fn
// is already initialised by then.
#define FORWARD(library, ret, name, params, args)                                     \
    ret name params {                                                                 \
        static const auto fn = library_function<decltype(&::name)>(library(), #name); \
        return fn args;                                                               \
    }

extern "C" {

// ---- FreeType ----------------------------------------------------------------------------------

FORWARD(freetype, FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
FORWARD(freetype, FT_Error, FT_Done_FreeType, (FT_Library library), (library))
FORWARD(freetype, void, FT_Library_Version, (FT_Library library, FT_Int* major, FT_Int* minor, FT_Int* patch),
        (library, major, minor, patch))
FORWARD(freetype, FT_Error, FT_Open_Face,
        (FT_Library library, const FT_Open_Args* open_args, FT_Long face_index, FT_Face* face),
        (library, open_args, face_index, face))
FORWARD(freetype, FT_Error, FT_Done_Face, (FT_Face face), (face))
FORWARD(freetype, FT_Error, FT_Select_Size, (FT_Face face, FT_Int strike_index), (face, strike_index))
FORWARD(freetype, FT_Error, FT_Set_Char_Size,
        (FT_Face face, FT_F26Dot6 width, FT_F26Dot6 height, FT_UInt horz_resolution, FT_UInt vert_resolution),
        (face, width, height, horz_resolution, vert_resolution))
FORWARD(freetype, FT_Error, FT_Set_Charmap, (FT_Face face, FT_CharMap charmap), (face, charmap))
FORWARD(freetype, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
FORWARD(freetype, FT_Error, FT_Get_Kerning,
        (FT_Face face, FT_UInt left, FT_UInt right, FT_UInt kern_mode, FT_Vector* kerning),
        (face, left, right, kern_mode, kerning))
FORWARD(freetype, FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags),
        (face, glyph_index, load_flags))
FORWARD(freetype, FT_Error, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode mode), (slot, mode))
FORWARD(freetype, FT_Error, FT_Get_Glyph, (FT_GlyphSlot slot, FT_Glyph* glyph), (slot, glyph))
FORWARD(freetype, void, FT_Done_Glyph, (FT_Glyph glyph), (glyph))
FORWARD(freetype, FT_Error, FT_Glyph_Stroke, (FT_Glyph * glyph, FT_Stroker stroker, FT_Bool destroy),
        (glyph, stroker, destroy))
FORWARD(freetype, FT_Error, FT_Glyph_To_Bitmap,
        (FT_Glyph * glyph, FT_Render_Mode mode, const FT_Vector* origin, FT_Bool destroy),
        (glyph, mode, origin, destroy))
FORWARD(freetype, FT_Long, FT_MulFix, (FT_Long a, FT_Long b), (a, b))
FORWARD(freetype, void, FT_Outline_Transform, (const FT_Outline* outline, const FT_Matrix* matrix),
        (outline, matrix))
FORWARD(freetype, void, FT_Outline_Translate, (const FT_Outline* outline, FT_Pos x, FT_Pos y),
        (outline, x, y))
FORWARD(freetype, FT_Error, FT_Stroker_New, (FT_Library library, FT_Stroker* stroker), (library, stroker))
FORWARD(freetype, void, FT_Stroker_Set,
        (FT_Stroker stroker, FT_Fixed radius, FT_Stroker_LineCap cap, FT_Stroker_LineJoin join,
         FT_Fixed miter),
        (stroker, radius, cap, join, miter))
FORWARD(freetype, void, FT_Stroker_Done, (FT_Stroker stroker), (stroker))

// ---- HarfBuzz ----------------------------------------------------------------------------------

FORWARD(harfbuzz, void, hb_version, (unsigned int* major, unsigned int* minor, unsigned int* micro),
        (major, minor, micro))
FORWARD(harfbuzz, hb_font_t*, hb_ft_font_create, (FT_Face face, hb_destroy_func_t destroy), (face, destroy))
FORWARD(harfbuzz, void, hb_ft_font_changed, (hb_font_t * font), (font))
FORWARD(harfbuzz, void, hb_ft_font_set_load_flags, (hb_font_t * font, int load_flags), (font, load_flags))
FORWARD(harfbuzz, void, hb_font_destroy, (hb_font_t * font), (font))
FORWARD(harfbuzz, hb_buffer_t*, hb_buffer_create, (void), ())
FORWARD(harfbuzz, void, hb_buffer_destroy, (hb_buffer_t * buffer), (buffer))
FORWARD(harfbuzz, void, hb_buffer_set_direction, (hb_buffer_t * buffer, hb_direction_t direction),
        (buffer, direction))
FORWARD(harfbuzz, void, hb_buffer_set_script, (hb_buffer_t * buffer, hb_script_t script), (buffer, script))
FORWARD(harfbuzz, void, hb_buffer_add_utf8,
        (hb_buffer_t * buffer, const char* text, int text_length, unsigned int item_offset, int item_length),
        (buffer, text, text_length, item_offset, item_length))
FORWARD(harfbuzz, void, hb_shape,
        (hb_font_t * font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned int num_features),
        (font, buffer, features, num_features))
FORWARD(harfbuzz, hb_glyph_info_t*, hb_buffer_get_glyph_infos, (hb_buffer_t * buffer, unsigned int* length),
        (buffer, length))
FORWARD(harfbuzz, hb_glyph_position_t*, hb_buffer_get_glyph_positions,
        (hb_buffer_t * buffer, unsigned int* length), (buffer, length))

// ---- fontconfig ----------------------------------------------------------------------------------

FORWARD(fontconfig, FcConfig*, FcInitLoadConfigAndFonts, (void), ())
FORWARD(fontconfig, void, FcConfigDestroy, (FcConfig * config), (config))
FORWARD(fontconfig, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
        (config, pattern, kind))
FORWARD(fontconfig, void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
FORWARD(fontconfig, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* pattern, FcResult* result),
        (config, pattern, result))
FORWARD(fontconfig, FcPattern*, FcPatternCreate, (void), ())
FORWARD(fontconfig, void, FcPatternDestroy, (FcPattern * pattern), (pattern))
FORWARD(fontconfig, FcBool, FcPatternAddInteger, (FcPattern * pattern, const char* object, int value),
        (pattern, object, value))
FORWARD(fontconfig, FcBool, FcPatternAddString,
        (FcPattern * pattern, const char* object, const FcChar8* value), (pattern, object, value))
FORWARD(fontconfig, FcResult, FcPatternGetInteger,
        (const FcPattern* pattern, const char* object, int n, int* value), (pattern, object, n, value))
FORWARD(fontconfig, FcResult, FcPatternGetString,
        (const FcPattern* pattern, const char* object, int n, FcChar8** value), (pattern, object, n, value))

// ---- libpng ------------------------------------------------------------------------------------

FORWARD(libpng, png_structp, png_create_write_struct,
        (png_const_charp version, png_voidp error_ptr, png_error_ptr error_fn, png_error_ptr warn_fn),
        (version, error_ptr, error_fn, warn_fn))
FORWARD(libpng, png_infop, png_create_info_struct, (png_const_structrp png), (png))
FORWARD(libpng, void, png_destroy_write_struct, (png_structpp png, png_infopp info), (png, info))
FORWARD(libpng, png_voidp, png_get_error_ptr, (png_const_structrp png), (png))
FORWARD(libpng, void, png_init_io, (png_structrp png, png_FILE_p file), (png, file))
FORWARD(libpng, void, png_set_IHDR,
        (png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height, int bit_depth,
         int color_type, int interlace, int compression, int filter),
        (png, info, width, height, bit_depth, color_type, interlace, compression, filter))
FORWARD(libpng, void, png_write_info, (png_structrp png, png_const_inforp info), (png, info))
FORWARD(libpng, void, png_write_row, (png_structrp png, png_const_bytep row), (png, row))
FORWARD(libpng, void, png_write_end, (png_structrp png, png_inforp info), (png, info))

}  // extern "C"
