#pragma once

// Marks a component whose subtree the background walk leaves alone: its children draw
// themselves live. The component itself is still composed when it is also a background element.
class OWBackgroundLayer
{
};
