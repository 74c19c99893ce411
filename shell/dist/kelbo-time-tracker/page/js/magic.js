function applyMagic() {}
