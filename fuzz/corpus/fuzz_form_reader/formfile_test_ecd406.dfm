object Form1: TSampleForm
  object Narrow: TNarrowSample
    Width = 250
  end
end
