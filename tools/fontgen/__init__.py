"""Helpers of tools/generate_fonts.py: font file readers and glyph composition."""
