#pragma once

namespace app {

/// Starts opening FreeType and HarfBuzz on a thread of their own, so that the fonts find them
/// loaded (see app/font_libraries_on_demand.cpp). Returns at once.
void open_font_libraries_beside();

}  // namespace app
