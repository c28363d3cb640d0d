// The controls' computations live in their own files; this unit gives the
// library a translation unit of its own while it has no other.
namespace korvadin { int widgetsMathAnchor = 0; }
