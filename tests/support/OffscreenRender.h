#pragma once

// Paints components and drawings into software images with no window and no display,
// and writes them as PNG files under the build folder, so that every render test leaves
// a picture behind to look at.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::test
{

// Where render tests write their pictures: "renders" beside the test binary.
inline juce::File renderFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                      .getParentDirectory()
                      .getChildFile ("renders");
    folder.createDirectory();
    return folder;
}

// A transparent ARGB image of the given size with the drawing in it.
inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    draw (g);
    return image;
}

// The component and its children as they paint, at its own size (its bounds must be set).
inline juce::Image render (juce::Component& component)
{
    return render (component.getWidth(), component.getHeight(),
                   [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

// Writes the image as a fresh PNG file.
inline void writePngTo (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Writes the image as <name>.png in renderFolder() and returns the file.
inline juce::File writePng (const juce::Image& image, const juce::String& name)
{
    auto file = renderFolder().getChildFile (name + ".png");
    writePngTo (image, file);
    return file;
}

} // namespace vesk::test
