// The object library tavrelo_resources needs one source of its own; the embedded files come
// from the resource compiler.
namespace tavrelo_resources_anchor {
}
