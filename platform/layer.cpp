// Anchors the platform library while its folders fill.
namespace platform { const char* LayerName() { return "ondra-platform"; } }
