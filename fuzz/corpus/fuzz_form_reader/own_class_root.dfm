object Self: TFuzzForm
  Caption = 'reads its own file'
  ClientWidth = 200
  object Text: TKxLabel
    Caption = '<b>x</b>'
  end
end
