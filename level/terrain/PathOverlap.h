#pragma once
// Exact tests on integer outlines (Clipper's units), to spare a clip whose answer is known.
#include <polyclipping/clipper.hpp>

namespace Delvo {

// The bounding box of an outline (`top` holds the least y); an empty one for no points.
ClipperLib::IntRect PathBounds(const ClipperLib::Path& path);

// True when the two closed outlines share no point at all: no edges crossing or touching and
// neither inside the other. Then a difference leaves `a` as it was. Exact (integer arithmetic);
// either winding.
bool PathsApart(const ClipperLib::Path& a, const ClipperLib::IntRect& aBounds, const ClipperLib::Path& b,
                const ClipperLib::IntRect& bBounds);

} // namespace Delvo
