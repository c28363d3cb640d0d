// The device layers live in their own object libraries; this unit only gives
// the bundle library a translation unit of its own.
namespace korvadin { int devicesLibraryAnchor = 0; }
