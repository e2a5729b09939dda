// The asset library is otherwise all generated; this anchors it.
namespace { int qd_assets_anchor; }
