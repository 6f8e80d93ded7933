/*
 * Alignment choices per axis, scoped so that both can have CENTER.
 */
#pragma once

namespace eng {

enum class HorizontalAlignment { LEFT, CENTER, RIGHT };
enum class VerticalAlignment { TOP, CENTER, BOTTOM };

}  // namespace eng
