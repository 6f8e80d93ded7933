// Placeholder translation unit so the game library exists before any game code lands.
