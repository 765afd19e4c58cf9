// Shading rectangles and triangles between the colours of their corners.
#pragma once

#include "platform/gdi/emf_records.h"

inline constexpr ULONG GRADIENT_FILL_RECT_H = 0;
inline constexpr ULONG GRADIENT_FILL_RECT_V = 1;
inline constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;

struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};

struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};

// mesh holds nMesh GRADIENT_RECTs, or GRADIENT_TRIANGLEs for
// GRADIENT_FILL_TRIANGLE, indexing vertices. Colours are 16 bits a channel;
// the fill ignores the ROP2, the brush and the vertices' alpha.
BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG nVertex, const void* mesh, ULONG nMesh,
                  ULONG mode);
