/*
 * Selects one of eight box corner points by a switch on the corner and a choice between its upper
 * and lower variant. A number cast to Corner that matches no case falls through to the throw.
 */
#include "framework/grid/BoundsExtensionMethods.h"

#include "framework/utils/OutOfRange.h"

namespace _LMR {

engine::Vec3 BoundsExtensionMethods::FromCorner(const Box3& bounds, Corner corner, bool zUp) {
    switch (corner) {
        case Corner::TopLeft:
            return zUp ? UpTopLeft(bounds) : DownTopLeft(bounds);
        case Corner::TopRight:
            return zUp ? UpTopRight(bounds) : DownTopRight(bounds);
        case Corner::BottomLeft:
            return zUp ? UpBottomLeft(bounds) : DownBottomLeft(bounds);
        case Corner::BottomRight:
            return zUp ? UpBottomRight(bounds) : DownBottomRight(bounds);
    }
    ThrowArgumentOutOfRange("corner", static_cast<long long>(corner));
}

}  // namespace _LMR
